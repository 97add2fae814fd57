/*
 * Pairs a recency list with a map of iterators into it, so that a hit moves its entry to the front
 * without copying the image. List iterators survive splices and the removal of other entries,
 * which keeps the map valid; adding or removing an entry has to update the list, the map and
 * bytes_ together.
 */
#include "platform/qt/drawing/TileCache.h"

namespace kestrava {

const QImage* TileCache::Find(const TileKey& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return &found->second->Image;
}

const QImage* TileCache::Peek(const TileKey& key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &found->second->Image;
}

void TileCache::Remove(const TileKey& key) {
    if (const auto found = index_.find(key); found != index_.end()) {
        bytes_ -= found->second->Image.sizeInBytes();
        order_.erase(found->second);
        index_.erase(found);
    }
}

void TileCache::Insert(const TileKey& key, QImage image) {
    // A held key is taken out first, or its old image would stay counted in bytes_ and listed with
    // no index entry.
    Remove(key);
    bytes_ += image.sizeInBytes();
    order_.push_front({key, std::move(image)});
    index_[key] = order_.begin();
    // The newest stays even when it alone is over the bound.
    while (bytes_ > bound_ && order_.size() > 1) {
        bytes_ -= order_.back().Image.sizeInBytes();
        index_.erase(order_.back().Key);
        order_.pop_back();
    }
}

void TileCache::Clear() {
    order_.clear();
    index_.clear();
    bytes_ = 0;
}

} // namespace kestrava
