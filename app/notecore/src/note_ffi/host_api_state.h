#pragma once
// Whether the library holds the host table: InitHostApiDL is per process, so is this.

namespace iw::note_ffi {

void markHostApiReady();
bool isHostApiReady();

}  // namespace iw::note_ffi
