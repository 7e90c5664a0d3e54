#pragma once
// The program's app database filled through the knowledge store before the program starts, as
// the program itself would have stored what a user made.

#include <QString>
#include <QTemporaryDir>

namespace iw::test {

// A new knowledge base named baseName holding one written entry with the content, in the
// signed-out user's database of the data folder the program is started with.
void seedKnowledgeBase(const QTemporaryDir& data, const QString& baseName, const QString& content);

}  // namespace iw::test
