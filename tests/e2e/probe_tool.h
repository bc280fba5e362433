// A minimal tool for the end-to-end tests of the platform: it stores and reads CMOS bytes
// through the port primitives and reads keys, so process-level behaviour (machine
// persistence, scripted input, exit statuses) is tested without a product tool.
#pragma once

#include "common/platform.h"

int ProbeMain(int argc, char** argv, pit::Platform& platform);
