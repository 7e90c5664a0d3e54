#pragma once
// PushedCloudChanges: the cloud changes the push channel announced lately, each under a rising
// sequence number: the changed entry's id and its record paths (before and after a move). Work
// that took a view of the cloud notes sequence() first and asks changedSince afterwards whether a
// push told of a change to its item meanwhile (the upload's check of its target does). Only the
// latest changes are kept; a question reaching past them answers yes. UI thread.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <optional>

namespace iw::file_sync {

class PushedCloudChanges {
public:
    std::uint64_t sequence() const { return sequence_; }
    void add(std::optional<QString> serverId, QStringList paths);
    // Whether a change noted after sequence `since` names the id or the path (letter case
    // ignored, as the drive compares names).
    bool changedSince(std::uint64_t since, const std::optional<QString>& serverId, const QString& path) const;

private:
    struct Change {
        std::uint64_t sequence;
        std::optional<QString> serverId;
        QStringList paths;
    };
    static constexpr std::size_t kept = 512;
    std::deque<Change> changes_;
    std::uint64_t sequence_ = 0;
    std::uint64_t forgotten_ = 0;  // the sequence of the newest change no longer kept
};

// The one the push handling fills.
PushedCloudChanges& pushedCloudChanges();

}  // namespace iw::file_sync
