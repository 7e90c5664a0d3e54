// Full syncs in the sync world: both sides changed in every way a user or another device would,
// then one run. Each row ends with both sides holding the row's tree, and a second run finds
// nothing to do. Each row works in a folder of its own below the roots, so the rows that start
// synced are also made together in one world and settled by one run.

#include "engine_fixture.h"

namespace iw::file_sync::test {
namespace {

// The operations a run reported, other than scanning and fetching.
QStringList workDone(SyncWorld& w, std::size_t from) {
    QStringList done;
    // The listener keeps the operations of earlier runs too, so a caller notes the list's size
    // before a run and passes it as from. With 12 entries already there, reading starts at index
    // 12 and sees only what came after.
    const auto& completed = w.listener()->completed;
    for (std::size_t i = from; i < completed.size(); ++i) {
        const OperationType type = completed[i].operationType();
        // Scans and fetches are part of looking for changes and say nothing of work found, so they
        // are left out. What stays in the list is what makes expectSettled fail on its second run.
        if (type == OperationType::scanFile || type == OperationType::scanList || type == OperationType::fetchList) continue;
        done << completed[i].toString();
    }
    return done;
}

using Ids = std::map<QString, QString>;

// Puts a row's record paths into the row's own folder below their root ("Note\a.note" to
// "Note\r3\a.note"; a root itself to its row folder).
struct Place {
    QString row;
    QString operator()(const QString& path) const {
        // Only the first backslash counts, and mid(cut) keeps it, so no separator is added after
        // the row. A path without one is a bare root: "Document" in row r4 becomes "Document\r4",
        // which is how a row's tree asks for a row folder that ends up empty.
        const qsizetype cut = path.indexOf(QLatin1Char('\\'));
        return cut < 0 ? path + QLatin1Char('\\') + row : path.left(cut) + QLatin1Char('\\') + row + path.mid(cut);
    }
    // The tree with its paths placed and the row folders it needs.
    TreeSnapshot operator()(const TreeSnapshot& tree) const {
        TreeSnapshot placed;
        for (auto it = tree.begin(); it != tree.end(); ++it) {
            placed.insert((*this)(it.key()), it.value());
            // The first section is the root, and placing it gives the row folder: "Note\F\b.note"
            // in r0 adds "Note\r0". Several paths below one root insert the same key with the same
            // value, so repeats do no harm. Without this entry the comparison would miss the
            // folder that the row's files stand in.
            placed.insert((*this)(it.key().section(QLatin1Char('\\'), 0, 0)), folder);
        }
        return placed;
    }
};

// A row is used in three steps: change edits a world and returns the cloud ids to remember, one
// settling run must lead to tree, and check then looks at what contents cannot show. Paths go
// through Place in change and check, while tree is written unplaced and placed by the test.
struct Row {
    const char* name;
    // Read by the joint test alone, which leaves out rows that need an empty database. Scenarios
    // gives every row a fresh world whatever the flag says.
    bool startsSynced;  // false: the row starts from a fresh database
    // The returned ids are keyed by the placed path an entry had before it was moved, so check can
    // look up the old path and compare it with the id found at the new one.
    std::function<Ids(SyncWorld&, const Place&)> change;
    TreeSnapshot tree;
    // The empty default lets a row leave the check out, and the tests can call it without asking
    // whether one was given.
    std::function<void(SyncWorld&, const Place&, const Ids&)> check = [](SyncWorld&, const Place&, const Ids&) {};
};

// It stands between base name and extension: "Note\a.note" becomes "Note\a" + stamp + ".note". The
// trees compare it literally, so a conflict name with other digits fails the row.
const QString stamp = QStringLiteral("_CONFLICT_20240305140709123");

// Both tests name a row's folder after its position in this list, so a new row in the middle
// shifts the r numbers of those after it. Rows that start synced also share one world in the joint
// test and must therefore pass each path they touch through p.
std::vector<Row> scenarios() {
    return {
        {"a rename and a move to another folder on each side keep the server ids", true,
         [](SyncWorld& w, const Place& p) {
             // The ids come back under the placed paths of the seeded files. Rows that compare a
             // folder's id add it to the map themselves.
             const Ids ids = w.seedSynced({{p("Note\\a.note"), "a"}, {p("Note\\b.note"), "b"}, {p("Note\\F\\c.note"), "c"}, {p("Note\\d.note"), "d"}});
             w.local().move(p("Note\\a.note"), p("Note\\a2.note"));
             w.local().move(p("Note\\b.note"), p("Note\\F\\b.note"));
             // This takes c.note out of F while the local side puts b.note in, so F must still be
             // there at the end, holding only b.note.
             w.cloud().move(p("Note\\F\\c.note"), p("Note\\c.note"));
             w.cloud().move(p("Note\\d.note"), p("Note\\d2.note"));
             return ids;
         },
         {{"Note\\a2.note", "a"}, {"Note\\F", folder}, {"Note\\F\\b.note", "b"}, {"Note\\c.note", "c"}, {"Note\\d2.note", "d"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             // Contents alone cannot tell a move from a delete with a new upload. The id can: an
             // entry uploaded anew would not carry the one seeded for a.note.
             EXPECT_EQ(w.cloud().idOf(p("Note\\a2.note")), ids.at(p("Note\\a.note")));
             EXPECT_EQ(w.cloud().idOf(p("Note\\F\\b.note")), ids.at(p("Note\\b.note")));
         }},
        {"a case-only rename on each side renames the same entry", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\a.note"), "a"}, {p("Note\\b.note"), "b"}});
             // The old and new names are equal when compared without case, so the rename must not
             // pass for no change, nor for a second file that collides with the first.
             w.local().move(p("Note\\a.note"), p("Note\\A.note"));
             w.cloud().move(p("Note\\b.note"), p("Note\\B.note"));
             return ids;
         },
         {{"Note\\A.note", "a"}, {"Note\\B.note", "b"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             EXPECT_EQ(w.cloud().idOf(p("Note\\A.note")), ids.at(p("Note\\a.note")));
             // The cloud renamed this entry itself, so its own id proves little. The record is
             // asked instead: it must have followed to the new name and still hold the seeded
             // server id.
             EXPECT_EQ(w.recordOf(p("Note\\B.note"))->serverId, ids.at(p("Note\\b.note")));
         }},
        {"both modified with other bytes keep both versions", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\a.note"), "old"}});
             // Neither edit is based on the other. The local bytes keep the name, the cloud bytes
             // take the stamped one, and both files must then exist on both sides.
             w.local().modify(p("Note\\a.note"), "local");
             w.cloud().modify(p("Note\\a.note"), "cloud");
             return ids;
         },
         {{"Note\\a.note", "local"}, {"Note\\a" + stamp + ".note", "cloud"}}},
        {"a folder with three children moved on each side", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\F\\1.note"), "1"}, {p("Note\\F\\2.note"), "2"}, {p("Note\\F\\3.note"), "3"},
                                           {p("Document\\G\\1.pdf"), "p"}});
             // One local move of the folder stands for four changed paths, the folder's and its
             // three children's. Document\G makes the same trip in the other direction.
             w.local().move(p("Note\\F"), p("Note\\F2"));
             w.cloud().move(p("Document\\G"), p("Document\\G2"));
             return ids;
         },
         {{"Note\\F2", folder}, {"Note\\F2\\1.note", "1"}, {"Note\\F2\\2.note", "2"}, {"Note\\F2\\3.note", "3"},
          {"Document\\G2", folder}, {"Document\\G2\\1.pdf", "p"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             // A child that kept its id shows that the folder was moved in the cloud with its
             // contents, not rebuilt at F2 by uploads.
             EXPECT_EQ(w.cloud().idOf(p("Note\\F2\\1.note")), ids.at(p("Note\\F\\1.note")));
         }},
        {"a file moved locally into a folder the cloud moved follows the folder", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\a.note"), "a"}, {p("Document\\G\\x.pdf"), "x"}});
             // By the time the run starts, the cloud no longer has Document\G, so this target path
             // leads nowhere there. The move has to be carried out against the folder itself,
             // wherever it stands now, which gives Note\G\a.note.
             w.local().move(p("Note\\a.note"), p("Document\\G\\a.note"));
             // Document's row folder loses its only content here and still has to remain on both
             // sides, hence the bare "Document" in the tree.
             w.cloud().move(p("Document\\G"), p("Note\\G"));
             return ids;
         },
         {{"Document", folder}, {"Note\\G", folder}, {"Note\\G\\a.note", "a"}, {"Note\\G\\x.pdf", "x"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             EXPECT_EQ(w.cloud().idOf(p("Note\\G\\a.note")), ids.at(p("Note\\a.note")));
         }},
        {"a case-only rename locally inside a folder the cloud moved follows the folder", true,
         [](SyncWorld& w, const Place& p) {
             Ids ids = w.seedSynced({{p("EXPORT\\G\\f.bin"), "f"}});
             // The folder's id is read before the cloud moves it, because idOf looks an entry up
             // by its present path.
             ids[p("EXPORT\\G")] = w.cloud().idOf(p("EXPORT\\G"));
             w.local().move(p("EXPORT\\G\\f.bin"), p("EXPORT\\G\\F.bin"));
             w.cloud().move(p("EXPORT\\G"), p("SCREENSHOT\\G"));
             return ids;
         },
         {{"EXPORT", folder}, {"SCREENSHOT\\G", folder}, {"SCREENSHOT\\G\\F.bin", "f"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             // Two changes meet in one path: the folder part comes from the cloud's move and the
             // file name from the local rename. Both entries must keep their ids.
             EXPECT_EQ(w.cloud().idOf(p("SCREENSHOT\\G\\F.bin")), ids.at(p("EXPORT\\G\\f.bin")));
             EXPECT_EQ(w.cloud().idOf(p("SCREENSHOT\\G")), ids.at(p("EXPORT\\G")));
         }},
        {"a folder moved locally while a child changed in the cloud", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\F\\1.note"), "1"}, {p("Note\\F\\2.note"), "2"}});
             w.local().move(p("Note\\F"), p("Note\\G"));
             // The cloud has not heard of the local move yet, so its edit still goes to the old
             // path under F. Each side is edited by its own paths until the run brings them
             // together.
             w.cloud().modify(p("Note\\F\\1.note"), "1 in the cloud");
             return ids;
         },
         {{"Note\\G", folder}, {"Note\\G\\1.note", "1 in the cloud"}, {"Note\\G\\2.note", "2"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             EXPECT_EQ(w.cloud().idOf(p("Note\\G\\1.note")), ids.at(p("Note\\F\\1.note")));
         }},
        {"delete against modify both ways keeps the modified version; both deleted is gone", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\a.note"), "a"}, {p("Note\\b.note"), "b"}, {p("Note\\c.note"), "c"}});
             // For a.note the local delete gives way to the cloud's new bytes, and b.note below is
             // the mirror case. For c.note both sides agree on the delete, so it is simply absent
             // from the expected tree.
             w.local().remove(p("Note\\a.note"));
             w.cloud().modify(p("Note\\a.note"), "cloud a");
             w.cloud().remove(p("Note\\b.note"));
             w.local().modify(p("Note\\b.note"), "local b");
             w.local().remove(p("Note\\c.note"));
             w.cloud().remove(p("Note\\c.note"));
             return ids;
         },
         {{"Note\\a.note", "cloud a"}, {"Note\\b.note", "local b"}}},
        {"a local move against a cloud modify: the cloud bytes under the local name", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\a.note"), "a"}});
             w.local().move(p("Note\\a.note"), p("Note\\b.note"));
             w.cloud().modify(p("Note\\a.note"), "cloud a");
             return ids;
         },
         {{"Note\\b.note", "cloud a"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) { EXPECT_EQ(w.cloud().idOf(p("Note\\b.note")), ids.at(p("Note\\a.note"))); }},
        {"two files swapped locally: the recovery carries both contents to the swapped names", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\a.note"), "A"}, {p("Note\\b.note"), "B"}});
             // The detour over t.note keeps one file from overwriting the other: a goes to t, b to
             // a, t to b. Afterwards a.note holds "B" and b.note holds "A". The row asks for the
             // contents only and has no check on ids.
             w.local().move(p("Note\\a.note"), p("Note\\t.note"));
             w.local().move(p("Note\\b.note"), p("Note\\a.note"));
             w.local().move(p("Note\\t.note"), p("Note\\b.note"));
             return ids;
         },
         {{"Note\\a.note", "B"}, {"Note\\b.note", "A"}}},
        {"a chain of moves on each side: B to C before A to B", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\a.note"), "A"}, {p("Note\\b.note"), "B"}, {p("Document\\a.pdf"), "PA"}, {p("Document\\b.pdf"), "PB"}});
             // b.note has to leave first, or a.note would land on a name still in use. The run
             // meets the same constraint when it repeats the moves in the cloud, and again on disk
             // for the Document pair.
             w.local().move(p("Note\\b.note"), p("Note\\c.note"));
             w.local().move(p("Note\\a.note"), p("Note\\b.note"));
             w.cloud().move(p("Document\\b.pdf"), p("Document\\c.pdf"));
             w.cloud().move(p("Document\\a.pdf"), p("Document\\b.pdf"));
             return ids;
         },
         {{"Note\\b.note", "A"}, {"Note\\c.note", "B"}, {"Document\\b.pdf", "PA"}, {"Document\\c.pdf", "PB"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             // The ids show each file one step further along the chain. Had the run only exchanged
             // contents, b.note would still carry its own id and not that of a.note.
             EXPECT_EQ(w.cloud().idOf(p("Note\\c.note")), ids.at(p("Note\\b.note")));
             EXPECT_EQ(w.cloud().idOf(p("Note\\b.note")), ids.at(p("Note\\a.note")));
             EXPECT_EQ(w.recordOf(p("Document\\b.pdf"))->serverId, ids.at(p("Document\\a.pdf")));
         }},
        {"every file of a folder moved into a new subfolder while closed: contents kept, nothing deleted in the cloud", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\P\\1.note"), "1"}, {p("Note\\P\\2.note"), "2"}});
             // Both files leave P within the closed span, and new has no record yet. The run has
             // to find out from the tree on disk that these are the known files at new paths, and
             // P itself must stay, since the tree still lists it.
             w.whileClosed([&] {
                 w.local().move(p("Note\\P\\1.note"), p("Note\\P\\new\\1.note"));
                 w.local().move(p("Note\\P\\2.note"), p("Note\\P\\new\\2.note"));
             });
             return ids;
         },
         {{"Note\\P", folder}, {"Note\\P\\new", folder}, {"Note\\P\\new\\1.note", "1"}, {"Note\\P\\new\\2.note", "2"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             // The same cloud entries moved: none was deleted and uploaded anew.
             EXPECT_EQ(w.cloud().idOf(p("Note\\P\\new\\1.note")), ids.at(p("Note\\P\\1.note")));
             EXPECT_EQ(w.cloud().idOf(p("Note\\P\\new\\2.note")), ids.at(p("Note\\P\\2.note")));
         }},
        {"two files of one name and content moved while closed: neither is guessed, both kept", true,
         [](SyncWorld& w, const Place& p) {
             // Name and bytes are the same in both folders, so the file found in C could have come
             // from A or from B, and nothing in it tells which.
             const Ids ids = w.seedSynced({{p("Note\\A\\t.note"), "twin"}, {p("Note\\B\\t.note"), "twin"}});
             w.whileClosed([&] {
                 w.local().move(p("Note\\A\\t.note"), p("Note\\C\\t.note"));
                 w.local().move(p("Note\\B\\t.note"), p("Note\\D\\t.note"));
             });
             return ids;
         },
         {{"Note\\A", folder}, {"Note\\B", folder}, {"Note\\C", folder}, {"Note\\C\\t.note", "twin"}, {"Note\\D", folder},
          {"Note\\D\\t.note", "twin"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             // An id equal to either seeded one would mean the run had picked an origin. The file
             // in C must be a new cloud entry, while the emptied A and B stay as folders.
             EXPECT_NE(w.cloud().idOf(p("Note\\C\\t.note")), ids.at(p("Note\\A\\t.note")));
             EXPECT_NE(w.cloud().idOf(p("Note\\C\\t.note")), ids.at(p("Note\\B\\t.note")));
         }},
        {"a folder with its files moved while closed: contents kept on both sides", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\F\\1.note"), "f1"}, {p("Note\\F\\2.note"), "f2"}});
             // The folder keeps its name F but lands inside G, which did not exist before. The row
             // asks for the contents on both sides and leaves open whether the ids are kept.
             w.whileClosed([&] { w.local().move(p("Note\\F"), p("Note\\G\\F")); });
             return ids;
         },
         {{"Note\\G", folder}, {"Note\\G\\F", folder}, {"Note\\G\\F\\1.note", "f1"}, {"Note\\G\\F\\2.note", "f2"}}},
        {"new x.txt and X.txt: the second takes a conflict name on both sides", true,
         [](SyncWorld& w, const Place& p) {
             // Both files lie side by side on the local disk, so the row needs a file system that
             // tells case apart. The conflict name keeps the upper-case X and adds the stamp to
             // it.
             w.local().write(p("EXPORT\\x.txt"), "lower");
             w.local().write(p("EXPORT\\X.txt"), "upper");
             // Nothing was seeded, so there are no ids to hand on. The row still counts as
             // starting synced, since it works just as well beside the others in one world.
             return Ids();
         },
         {{"EXPORT\\x.txt", "lower"}, {"EXPORT\\X" + stamp + ".txt", "upper"}}},
        {"a folder deleted on one side while the other added a child: the child survives on both", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\F\\1.note"), "1"}, {p("Document\\G\\1.pdf"), "p"}});
             // The delete takes F with 1.note, but the cloud has meanwhile put new.note there. F
             // comes back for the new child alone; 1.note did not change and stays deleted.
             // Document\G shows the same with the sides exchanged.
             w.local().remove(p("Note\\F"));
             w.cloud().write(p("Note\\F\\new.note"), "cloud child");
             w.cloud().remove(p("Document\\G"));
             w.local().write(p("Document\\G\\new.pdf"), "local child");
             return ids;
         },
         {{"Note\\F", folder}, {"Note\\F\\new.note", "cloud child"}, {"Document\\G", folder}, {"Document\\G\\new.pdf", "local child"}}},
        {"folders moved locally into a folder the cloud moved, one of them deleted in the cloud: all new content kept", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("MyStyle\\G6\\s.txt"), "s"}, {p("SCREENSHOT\\G1\\G3\\t.txt"), "t"},
                                           {p("Note\\G2\\G7\\n.note"), "n"}});
             // G6 moves first because the next move puts G2 inside it. Locally the nesting is then
             // G1, G3, G6, G2, G7, with one new file in G6 and one in G7.
             w.local().move(p("MyStyle\\G6"), p("SCREENSHOT\\G1\\G3\\G6"));
             w.local().move(p("Note\\G2"), p("SCREENSHOT\\G1\\G3\\G6\\G2"));
             w.local().write(p("SCREENSHOT\\G1\\G3\\G6\\G2\\G7\\new.note"), "new in G7");
             w.local().write(p("SCREENSHOT\\G1\\G3\\G6\\new.bin"), "new in G6");
             w.cloud().move(p("SCREENSHOT\\G1"), p("MyStyle\\G1"));
             // The cloud deletes G6 at its old place, where it still holds s.txt, and that file is
             // not in the expected tree. G6 itself must exist again below the moved G1, because
             // new.bin and the whole of G2 live in it.
             w.cloud().remove(p("MyStyle\\G6"));
             return ids;
         },
         {{"SCREENSHOT", folder}, {"Note", folder}, {"MyStyle\\G1", folder}, {"MyStyle\\G1\\G3", folder},
          {"MyStyle\\G1\\G3\\t.txt", "t"}, {"MyStyle\\G1\\G3\\G6", folder}, {"MyStyle\\G1\\G3\\G6\\new.bin", "new in G6"},
          {"MyStyle\\G1\\G3\\G6\\G2", folder}, {"MyStyle\\G1\\G3\\G6\\G2\\G7", folder},
          {"MyStyle\\G1\\G3\\G6\\G2\\G7\\n.note", "n"}, {"MyStyle\\G1\\G3\\G6\\G2\\G7\\new.note", "new in G7"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             // G2 was not in the folder the cloud deleted, so n.note has only been moved, through
             // two changed parents, and must keep its id.
             EXPECT_EQ(w.cloud().idOf(p("MyStyle\\G1\\G3\\G6\\G2\\G7\\n.note")), ids.at(p("Note\\G2\\G7\\n.note")));
         }},
        {"a folder moved, then deleted locally while the cloud moved a file into it: it survives at its cloud place only", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Document\\A\\x.pdf"), "x"}, {p("Document\\B\\f.note"), "f"}});
             // After these two steps A is gone from the local disk with x.pdf, and its last local
             // place was inside B. The cloud's A, now holding f.note, must come back at Document\A
             // and not at Document\B\A.
             w.local().move(p("Document\\A"), p("Document\\B\\A"));
             w.local().remove(p("Document\\B\\A"));
             w.cloud().move(p("Document\\B\\f.note"), p("Document\\A\\f.note"));
             return ids;
         },
         {{"Document\\A", folder}, {"Document\\A\\f.note", "f"}, {"Document\\B", folder}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             EXPECT_EQ(w.cloud().idOf(p("Document\\A\\f.note")), ids.at(p("Document\\B\\f.note")));
         }},
        {"a folder deleted locally while the cloud moved a folder into it: the moved-in folder survives there", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Document\\A\\x.pdf"), "x"}, {p("EXPORT\\M\\m.txt"), "m"}});
             w.local().remove(p("Document\\A"));
             // The cloud puts M into a folder that no longer exists locally. A has to be kept as
             // M's parent, but x.pdf, deleted with it and unchanged in the cloud, goes.
             w.cloud().move(p("EXPORT\\M"), p("Document\\A\\M"));
             return ids;
         },
         {{"Document\\A", folder}, {"Document\\A\\M", folder}, {"Document\\A\\M\\m.txt", "m"}, {"EXPORT", folder}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             EXPECT_EQ(w.cloud().idOf(p("Document\\A\\M\\m.txt")), ids.at(p("EXPORT\\M\\m.txt")));
         }},
        {"a folder deleted locally while the cloud moved into it a folder moved elsewhere locally: the deleted folder goes", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Document\\A\\x.pdf"), "x"}, {p("EXPORT\\M\\m.txt"), "m"}});
             w.local().remove(p("Document\\A"));
             // This is what sets the row apart from the one before: M also has a local move, and
             // that one wins. With M at Document\M nothing needs A any more, so the local delete
             // of A goes through.
             w.local().move(p("EXPORT\\M"), p("Document\\M"));
             w.cloud().move(p("EXPORT\\M"), p("Document\\A\\M"));
             return ids;
         },
         {{"Document\\M", folder}, {"Document\\M\\m.txt", "m"}, {"EXPORT", folder}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             EXPECT_EQ(w.cloud().idOf(p("Document\\M\\m.txt")), ids.at(p("EXPORT\\M\\m.txt")));
         }},
        {"a folder moved locally with a file moved into it while the cloud deleted it: it goes up again whole, under its name", true,
         [](SyncWorld& w, const Place& p) {
             const Ids ids = w.seedSynced({{p("Note\\A\\x.note"), "x"}, {p("Note\\y.note"), "y"}});
             w.local().move(p("Note\\A"), p("Note\\B"));
             // Locally B holds x.note, which the cloud deletes along with A, and y.note, which the
             // cloud still has at its old place. The first needs a new upload, the second only a
             // move.
             w.local().move(p("Note\\y.note"), p("Note\\B\\y.note"));
             w.cloud().remove(p("Note\\A"));
             return ids;
         },
         {{"Note\\B", folder}, {"Note\\B\\x.note", "x"}, {"Note\\B\\y.note", "y"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             EXPECT_EQ(w.cloud().idOf(p("Note\\B\\y.note")), ids.at(p("Note\\y.note")));
             // The old folder's cloud entry is gone, so the record of B must hold the id of the
             // folder that now stands at that path, not the deleted one's.
             EXPECT_EQ(w.recordOf(p("Note\\B"))->serverId, w.cloud().idOf(p("Note\\B")));
         }},
        {"a folder moved locally while the cloud deleted it, a folder no record holds at its new place: it takes that folder", true,
         [](SyncWorld& w, const Place& p) {
             Ids ids = w.seedSynced({{p("MyStyle\\g3\\x.txt"), "x"}, {p("SCREENSHOT\\g8\\s.txt"), "s"}});
             w.local().move(p("MyStyle\\g3"), p("SCREENSHOT\\g8\\g3"));
             w.cloud().remove(p("MyStyle\\g3"));
             // As a run cut short leaves it after making the folder for a child it moved there.
             ids[p("SCREENSHOT\\g8\\g3")] = w.cloud().mkdir(p("SCREENSHOT\\g8\\g3"));
             return ids;
         },
         {{"MyStyle", folder}, {"SCREENSHOT\\g8", folder}, {"SCREENSHOT\\g8\\s.txt", "s"}, {"SCREENSHOT\\g8\\g3", folder},
          {"SCREENSHOT\\g8\\g3\\x.txt", "x"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             // The id must be the one mkdir returned. A second folder made beside it, or a record
             // still pointing at the deleted g3, would show up here as a different id.
             EXPECT_EQ(w.cloud().idOf(p("SCREENSHOT\\g8\\g3")), ids.at(p("SCREENSHOT\\g8\\g3")));
             EXPECT_EQ(w.recordOf(p("SCREENSHOT\\g8\\g3"))->serverId, ids.at(p("SCREENSHOT\\g8\\g3")));
         }},
        {"two folders moved into each other, one on each side: the local nesting wins, nothing lost", true,
         [](SyncWorld& w, const Place& p) {
             Ids ids = w.seedSynced({{p("Document\\A\\C\\c.txt"), "c"}, {p("Document\\B\\b.txt"), "b"}});
             ids[p("Document\\A")] = w.cloud().idOf(p("Document\\A"));
             ids[p("Document\\B")] = w.cloud().idOf(p("Document\\B"));
             w.local().move(p("Document\\A"), p("Document\\B\\A"));
             // Carried out together the two moves would form a ring: B inside C, C inside A, A
             // inside B. One has to give way, and the tree expects the local one to stand, with B
             // back directly below Document.
             w.cloud().move(p("Document\\B"), p("Document\\A\\C\\B"));
             // Written in the cloud's own layout, this file has to travel with C to its final
             // place, Document\B\A\C\new.bin.
             w.cloud().write(p("Document\\A\\C\\new.bin"), "new in the cloud");
             return ids;
         },
         {{"Document\\B", folder}, {"Document\\B\\b.txt", "b"}, {"Document\\B\\A", folder}, {"Document\\B\\A\\C", folder},
          {"Document\\B\\A\\C\\c.txt", "c"}, {"Document\\B\\A\\C\\new.bin", "new in the cloud"}},
         [](SyncWorld& w, const Place& p, const Ids& ids) {
             EXPECT_EQ(w.cloud().idOf(p("Document\\B")), ids.at(p("Document\\B")));
             EXPECT_EQ(w.cloud().idOf(p("Document\\B\\A")), ids.at(p("Document\\A")));
             EXPECT_EQ(w.cloud().idOf(p("Document\\B\\A\\C\\c.txt")), ids.at(p("Document\\A\\C\\c.txt")));
         }},
        {"a new document deleted while closed, its new mark kept: the mark goes up alone", true,
         [](SyncWorld& w, const Place& p) {
             w.seedSynced({{p("Document\\keep.pdf"), "k"}});
             w.local().write(p("Document\\n.pdf"), "n");
             w.local().write(p("Document\\n.pdf.mark"), "m");
             // Only the delete falls in the closed span; the document and its mark were both
             // written before it. The mark must not be held back or dropped because its document
             // is gone.
             w.whileClosed([&] { w.local().remove(p("Document\\n.pdf")); });
             return Ids();
         },
         {{"Document\\keep.pdf", "k"}, {"Document\\n.pdf.mark", "m"}}},
        {"empty folder and a filled drive: everything comes down", false,
         [](SyncWorld& w, const Place& p) {
             // F and G are never made explicitly, yet the tree lists both: the folders on the way
             // to a file have to come down with it.
             w.cloud().write(p("Note\\F\\G\\x.note"), "x");
             w.cloud().write(p("Document\\y.pdf"), "y");
             return Ids();
         },
         {{"Note\\F", folder}, {"Note\\F\\G", folder}, {"Note\\F\\G\\x.note", "x"}, {"Document\\y.pdf", "y"}}},
        {"a local tree and an empty drive: everything goes up", false,
         [](SyncWorld& w, const Place& p) {
             w.local().write(p("Note\\F\\x.note"), "x");
             w.local().write(p("EXPORT\\e.txt"), "e");
             return Ids();
         },
         {{"Note\\F", folder}, {"Note\\F\\x.note", "x"}, {"EXPORT\\e.txt", "e"}}},
    };
}

class FullSyncTest : public EngineTest {
protected:
    // One run settles the changes into the tree; a second finds nothing to do.
    void expectSettled(const TreeSnapshot& tree) {
        EXPECT_EQ(world->fullSync(), ranFull);
        expectBothSides(tree);
        // Taken after the first run, so that only the second run's operations are listed.
        const std::size_t before = world->listener()->completed.size();
        EXPECT_EQ(world->fullSync(), ranFull);
        EXPECT_EQ(workDone(*world, before), QStringList()) << "a second run finds nothing to do";
        // The tree is compared again because a second run could alter a side without reporting an
        // operation for it.
        expectBothSides(tree);
    }
};

TEST_F(FullSyncTest, Scenarios) {
    const std::vector<Row> rows = scenarios();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        // Each row gets a world of its own here, so a failure belongs to that row alone and not to
        // what an earlier one left behind.
        freshWorld();
        const Place place{QStringLiteral("r%1").arg(i)};
        const Ids ids = row.change(*world, place);
        expectSettled(place(row.tree));
        row.check(*world, place, ids);
    }
}

TEST_F(FullSyncTest, TheSyncedRowsMadeTogetherEndTheSameInOneRun) {
    const std::vector<Row> rows = scenarios();
    std::vector<std::pair<Place, Ids>> made;
    TreeSnapshot tree;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].startsSynced) continue;
        const Place place{QStringLiteral("r%1").arg(i)};
        // From the second row on, the changes of earlier rows are still unsynced in this world
        // when the next row seeds and edits. The row folders keep them apart.
        made.emplace_back(place, rows[i].change(*world, place));
        // The row folder is part of each key, so merging the trees cannot overwrite another row's
        // entry.
        tree.insert(place(rows[i].tree));
    }
    // A mismatch here is not traced to a row by name, but the r number in the differing path tells
    // which one it is.
    expectSettled(tree);
    std::size_t at = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].startsSynced) continue;
        SCOPED_TRACE(rows[i].name);
        rows[i].check(*world, made[at].first, made[at].second);
        // made holds only the rows that were not skipped, so its index advances with those and
        // would part from i as soon as a skipped row stood before a used one.
        ++at;
    }
}

}  // namespace
}  // namespace iw::file_sync::test
