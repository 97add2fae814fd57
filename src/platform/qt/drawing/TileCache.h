#pragma once
#include "platform/TileGrid.h"

#include <QImage>

#include <list>
#include <map>

namespace kestrava {

// Rendered tiles up to a bound in bytes; the least recently used go first.
class TileCache {
public:
    explicit TileCache(qsizetype boundBytes) : bound_(boundBytes) {}

    // The tile, marked as just used; null when it is not held.
    const QImage* Find(const TileKey& key);
    // The tile, its place in the order left alone.
    const QImage* Peek(const TileKey& key) const;
    bool Contains(const TileKey& key) const { return index_.count(key) != 0; }
    void Insert(const TileKey& key, QImage image);
    void Remove(const TileKey& key);
    void Clear();
    qsizetype Bytes() const { return bytes_; }
    int Count() const { return static_cast<int>(index_.size()); }

private:
    struct Entry {
        TileKey Key;
        QImage Image;
    };
    qsizetype bound_;
    qsizetype bytes_ = 0;
    std::list<Entry> order_; // most recently used first
    std::map<TileKey, std::list<Entry>::iterator> index_;
};

} // namespace kestrava
