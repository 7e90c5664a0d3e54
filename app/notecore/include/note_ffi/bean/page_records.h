#pragma once
// Owned copies of the note library's page answers.

#include <QString>

namespace iw {

struct PageOrienInfo {
    int page = 0;
    int orientation = 0;
    bool operator==(const PageOrienInfo&) const = default;
};

struct GetCoverResult {
    bool success = false;
    QString coverPath;  // "" when no cover was written
    bool operator==(const GetCoverResult&) const = default;
};

// The values of one text box of a page that the application reads (TextBoxInfo).
struct TextBox {
    float textSize = 0;
    QString text;
    QString digestData;
    int kind = 0;  // the box's first SHOWTEXT number
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int lineHeight = 0;
};

}  // namespace iw
