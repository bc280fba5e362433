// The item screens of the identity strings and the PCID Revision and Platform Revision
// texts, the hex item screens (GUID, MAC address), the UUID, PCID and Warranty Start Date
// screens, and the Read Product Information page. What Enter accepts is stored by
// item_store (the command line stores there directly).
#pragma once

#include "lorq707/lorq707_state.h"

namespace lorq707 {

void vSerialNumberScreen(Lorq707State& s);
void vNotebookModelScreen(Lorq707State& s);
void vSkuNumberScreen(Lorq707State& s);
void vCtoCodeScreen(Lorq707State& s);
void vPcidRevisionScreen(Lorq707State& s);
void vPlatformRevisionScreen(Lorq707State& s);  // then the PCID version adjustment
void vCtNumberScreen(Lorq707State& s);
void vGuidScreen(Lorq707State& s);
void vMacAddressScreen(Lorq707State& s);
void vUuidScreen(Lorq707State& s);
void vPcidScreen(Lorq707State& s);
void vWarrantyStartDateScreen(Lorq707State& s);
void vReadProductInformation(Lorq707State& s);

}  // namespace lorq707
