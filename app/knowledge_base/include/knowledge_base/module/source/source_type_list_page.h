#pragma once
// The source panel: one CustomExpansionTile per source type in SourceLogic's order, its header
// the type's icon, label and count (grey, "999999+" from a million on), lit while the type is
// the chosen one and no file is; under the documents, the notes and unknown types their source
// files, newest first, by name without folder and extension (cut in the middle), the chosen
// one lit. A header passes no path to onSelect, a file row its path. The panel registers the
// one SourceLogic (no tag) or reuses the registered one, and removes its own when it goes.

#include "knowledge_base/module/source/source_logic.h"
#include "knowledge_base/sync/core/source_type_count.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace iw::knowledge_base {

class CustomExpansionTile;

// The picture of a source type: documents, notes, else the user's own.
QString getSourceTypeIcon(std::int64_t sourceType);

// A clickable row of the panel: an optional icon, the text (cut as asked), an optional count.
class SourceRow final : public QWidget {
    Q_OBJECT
public:
    SourceRow(QString icon, QString text, Qt::TextElideMode elide, std::optional<std::int64_t> count, bool selected, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    QString shownText() const;
    std::optional<std::int64_t> count() const { return count_; }
    bool isSelected() const { return selected_; }
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect textBox() const;

    QString icon_;
    QString text_;
    Qt::TextElideMode elide_;
    std::optional<std::int64_t> count_;
    bool selected_;
};

class SourceTypeListPage final : public QWidget {
    Q_OBJECT
public:
    using OnSelect = std::function<void(const std::optional<QString>& path, const SourceTypeCount& sourceType)>;

    SourceTypeListPage(SourceTypeCount selectedSourceType, std::optional<QString> selectedDocument, OnSelect onSelect, QWidget* parent = nullptr);
    ~SourceTypeListPage() override;

    void setSelection(const SourceTypeCount& selectedSourceType, const std::optional<QString>& selectedDocument);

    SourceLogic& logic() const { return *logic_; }
    // The rows in panel order.
    QList<CustomExpansionTile*> tiles() const;
    CustomExpansionTile* tileOf(std::int64_t sourceType) const;

private:
    void rebuild();

    std::int64_t selectedSourceType_;
    std::optional<QString> selectedDocument_;
    OnSelect onSelect_;
    std::shared_ptr<SourceLogic> logic_;
    QVBoxLayout* column_;
    std::map<std::int64_t, CustomExpansionTile*> tiles_;
    QList<CustomExpansionTile*> ordered_;
};

}  // namespace iw::knowledge_base
