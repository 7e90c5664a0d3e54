#pragma once
// A collator of the text codec library for one sort: it owns the library's handle and frees it
// once, in dispose (or when it goes, if nobody disposed it).

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace text_codec {

class Collator {
public:
    explicit Collator(std::uint64_t handle) : handle_(handle) {}
    // A collator for the locale tag (simple::createCollator).
    static Collator forLocale(const QString& localeTag);
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;
    Collator(Collator&& other) noexcept;
    ~Collator();

    // -1, 0 or 1; throws TextCodecStateError "Collator already disposed" after dispose.
    int compare(const QString& a, const QString& b) const;
    // A key that compares byte by byte as compare compares the texts: one library call per text,
    // where a sort would call compare for every comparison.
    QByteArray sortKey(const QString& text) const;
    // True for the decimal digits of every script: a digit-class member that is not a letter.
    bool isDigits(int codePoint) const;
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    void checkLive() const;

    std::uint64_t handle_;
    bool disposed_ = false;
};

}  // namespace text_codec
