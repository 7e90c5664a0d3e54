// Exports that need no instance: matrices, the version text, the log writer and the device stubs.

#include "export_frame.h"
#include "pdf_engine/pdf_engine.h"
#include "reported_version.h"

using namespace pdf_engine;

namespace {

int deviceStub() { return -1; }

char devicesJson[] = "[{}]";

}  // namespace

extern "C" {

fz_matrix getScale(float sx, float sy) { return fz_scale(sx, sy); }

fz_matrix getPreRotate(fz_matrix matrix, float degrees) { return fz_pre_rotate(matrix, degrees); }

const char* getVersion(void) {
    debugLine("loadDocument getVersion");
    return kReportedVersion;
}

void setLogWriter(void (*writer)(int level, const char* line)) { setLineSink(writer); }

int open_device(void) { return deviceStub(); }
int close_device(void) { return deviceStub(); }
int read_input_report(void) { return deviceStub(); }
int send_output_report(void) { return deviceStub(); }

const char* get_devices_json(void) { return devicesJson; }

}  // extern "C"
