// The document exporter's replaceable seam and its default, which writes nothing yet.

#include "document/doc/utils/export_utils.h"

#include "note_fixture/temp_folder.h"
#include "test_support/run_task.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace iw::document {
namespace {

using plugin_note::ExportHandwritingColor;
using plugin_note::ExportHandwritingPages;

class RecordingExporter : public ExportUtils {
public:
    QCoro::Task<bool> exportByPath(QString source, QString target, ExportHandwritingColor, QPointer<ui::ObservableBool>,
                                   QList<int>, std::optional<QString>, ExportHandwritingPages,
                                   std::function<void(double)>) override {
        calls << source + QStringLiteral(">") + target;
        co_return true;
    }
    QStringList calls;
};

TEST(ExportUtils, DefaultClaimsNoExportAndAReplacementTakesItsPlace) {
    test::TempFolder folder;
    const QString target = QString::fromStdString(folder.file("out.pdf"));
    ui::ObservableBool cancelled;
    const auto run = [&] {
        return test::runTask(ExportUtils::instance().exportByPath(QStringLiteral("in.pdf"), target, ExportHandwritingColor::red,
                                                                  &cancelled, {}, std::nullopt, ExportHandwritingPages::all));
    };
    EXPECT_FALSE(run());
    EXPECT_FALSE(QFileInfo::exists(target));

    RecordingExporter recorder;
    ExportUtils::replace(&recorder);
    EXPECT_TRUE(run());
    ExportUtils::replace(nullptr);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("in.pdf>") + target});
    EXPECT_FALSE(run());
}

}  // namespace
}  // namespace iw::document
