/*
 * Builds the association as a table of rows, then writes the rows in one loop below a classes key.
 * The entry for the current user only opens that key and joins the two steps. Registry status
 * codes pass up unchanged, and an exception becomes kWriteFault.
 */
#include "file_associations/file_associations.h"

namespace iw::file_associations {

using registry::Key;

std::vector<AssociationValue> noteFileAssociation(std::u16string_view programFolder) {
    const std::u16string program = std::u16string(programFolder) + u"\\inkwarden_tandro.exe";
    // Program and %1 are each quoted in the open command, so a path with spaces stays one
    // argument.
    return {
        {u".note\\OpenWithProgids", u"InkwardenFile.note", u""},
        {u"InkwardenFile.note", u"", u"Inkwarden File"},
        {u"InkwardenFile.note\\DefaultIcon", u"", program},
        {u"InkwardenFile.note\\shell\\open\\command", u"", u"\"" + program + u"\" \"%1\""},
        {u"Applications\\inkwarden_tandro.exe\\SupportedTypes", u".myp", u""},
    };
}

long writeFileAssociation(const Key& classes, const std::vector<AssociationValue>& values) {
    try {
        for (const AssociationValue& value : values) {
            Key key;
            if (const long status = classes.create(value.key, registry::kSetValue, key); status != registry::kSuccess)
                return status;
            if (const long status = key.setString(value.name, value.data); status != registry::kSuccess) return status;
        }
        return registry::kSuccess;
    } catch (...) {
        return registry::kWriteFault;
    }
}

long writeNoteFileAssociation(std::u16string_view programFolder) {
    try {
        Key classes;
        const long status = Key::root(registry::Hive::kCurrentUser)
                                .create(u"SOFTWARE\\Classes", registry::kRead | registry::kSetValue | registry::kCreateSubKey,
                                        classes);
        if (status != registry::kSuccess) return status;
        // The table is built inside this try because its string allocations can throw, and the
        // catch in writeFileAssociation does not cover the building of its arguments.
        return writeFileAssociation(classes, noteFileAssociation(programFolder));
    } catch (...) {
        return registry::kWriteFault;
    }
}

}  // namespace iw::file_associations
