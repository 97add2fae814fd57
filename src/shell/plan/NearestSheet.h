#pragma once
#include "platform/TileGrid.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <functional>

namespace kestrava {

// The sheet's tiles of one level drawn onto 32-bit pixels by the nearest tile pixel to each pixel's
// centre, worked out for every pixel on its own: a part drawn alone is exactly that part of the whole
// (Qt's scaled drawing steps through a tile in fixed point, so where a drawing starts moves what it
// picks). A missing tile is stood in for by the nearest coarser one held; off the sheet, or where no
// tile is held, the pixels are white. For placements that do not turn the sheet (see Unturned).
class NearestSheet {
public:
    using FindFn = std::function<const QImage*(const TileKey&)>;

    // `paperToView`: paper millimetres to view pixels; `find`: the tile held, or null.
    NearestSheet(const QTransform& paperToView, int level, FindFn find);
    static bool Unturned(const QTransform& t) { return t.type() <= QTransform::TxScale; }

    // View pixels `area` onto `out`, view pixel p going to p + offset.
    void Draw(QImage& out, const QRect& area, QPoint offset) const;

private:
    struct Standing {
        const QImage* Tile = nullptr; // the tile itself or the coarser one standing in
        int Up = 0;                   // levels up from the view's
        int Left = 0, Top = 0;        // its first pixel at its own level
    };
    Standing Find(int column, int row) const;

    QTransform paperToView_;
    int level_;
    FindFn find_;
};

} // namespace kestrava
