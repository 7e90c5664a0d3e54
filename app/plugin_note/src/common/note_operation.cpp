/*
 * Checks the argument count before running an operation.
 */
#include <plugin_note/common/note_operation.h>

#include <core/iw_error.h>

namespace iw::note {

QVariant handleSubMethod(const NoteOperation& operation, const QVariantList& args) {
    constexpr qsizetype mostArguments = 10;
    // Comes before the arity check: 11 arguments yield an invalid QVariant without an error, while
    // 3 for an arity of 2 throw.
    if (args.size() > mostArguments) return {};
    if (args.size() != operation.arity)
        throw IwError(QStringLiteral("%1 takes %2 arguments, given %3")
                          .arg(operation.name)
                          .arg(operation.arity)
                          .arg(args.size()));
    return operation.invoke(args);
}

}  // namespace iw::note
