#pragma once
// A link of a page and the box of a text line, in document units of their page.

#include <QString>

#include <compare>

namespace iw::document {

struct JumpLink {
    int toPage = 0;  // 1-based target page; 0 for a link outside the document
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    QString uri;
    double width = 0, height = 0;  // the size of the link's page

    friend bool operator==(const JumpLink&, const JumpLink&) = default;
    // An order for sets of links; equal exactly when all fields are.
    friend bool operator<(const JumpLink& a, const JumpLink& b);
    // "JumpLink{toPage: 3, x0: ..., uri: ..., height: ...}", for logs.
    QString toString() const;
};

struct JRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    friend bool operator==(const JRect&, const JRect&) = default;
    // "JRect(x0: ..., y0: ..., x1: ..., y1: ...)", for logs.
    QString toString() const;
};

}  // namespace iw::document
