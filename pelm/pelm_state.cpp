#include "pelm/pelm_state.h"

namespace pelm {

PelmState::PelmState(pit::Platform& p) : platform(p) {
  SPIBuffer = p.firmware.AllocateDos(kSPIBufferSize);
  warrantyBuffer = p.firmware.AllocateDos(kWarrantyBufferSize);
}

PelmState::~PelmState() {
  platform.firmware.FreeDos(warrantyBuffer);
  platform.firmware.FreeDos(SPIBuffer);
}

}  // namespace pelm
