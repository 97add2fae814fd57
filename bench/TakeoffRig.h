#pragma once
// The job of the takeoff benchmarks: 20 items, then 20 sheets of 250 figures (5,000), and on a sheet of
// its own the biggest outline a sheet holds; on the real image surface of 1920 by 1080 pixels.
#include "core/session/Session.h"
#include "platform/qt/ui/ImageSurface.h"
#include "support/FakeSerialPort.h"
#include "support/SessionFakes.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace takeoff_rig {

using namespace kestrava;
using namespace kestrava::testing;


constexpr int Sheets = 20, Triangles = 200, Lines = 50, ItemCount = 20;

DrawingState Page(int page) {
    DrawingState d;
    d.Path = "/drawings/set.pdf";
    d.Name = "set.pdf";
    d.Page = page;
    d.PageCount = Sheets;
    d.WidthMm = 180;
    d.HeightMm = 120;
    return d;
}

// A running session with the pointer at 100 lines per inch on a full-HD image, with 20 items: ten area
// items, then ten length items, each of its own colour.
struct Rig : SessionFakes {
    Rig() : surface(QSize(1920, 1080), 1.0) {
        QuietRun("Format7");
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        session->Command("Command1");
        for (int i = 0; i < ItemCount; ++i) {
            Item item;
            item.Name = "Item " + std::to_string(i + 1);
            item.Kind = i < ItemCount / 2 ? ItemKind::Area : ItemKind::Length;
            item.Colour = {static_cast<unsigned char>(40 + 10 * i), static_cast<unsigned char>(200 - 9 * i),
                           static_cast<unsigned char>(60 + 7 * i)};
            items.push_back(session->AddItem(item).Id);
        }
    }
    void Click(double x, double y, int button = 1) {
        session->PointerPressed(button, x, y);
        session->PointerReleased();
    }
    // Sheet after sheet of triangles and lines over the tablet area.
    void FiveThousandFigures() {
        for (int s = 0; s < Sheets; ++s) {
            session->OpenSheet(Page(s));
            session->Command("MnuScale1_6");
            for (int f = 0; f < Triangles; ++f) {
                session->ChooseItem(items[f % (ItemCount / 2)]);
                const double x = 60 + 85 * (f % 20), y = 60 + 100 * (f / 20);
                for (const auto& [cx, cy] : {std::pair{x, y}, {x + 70, y + 10}, {x + 30, y + 80}, {x, y}}) Click(cx, cy);
            }
            session->Command("MnuLengthMode");
            for (int f = 0; f < Lines; ++f) {
                session->ChooseItem(items[ItemCount / 2 + f % (ItemCount / 2)]);
                const double a = 2 * std::numbers::pi * f / Lines;
                Click(900 + 500 * std::cos(a), 600 + 500 * std::sin(a));
                Click(900 + 520 * std::cos(a), 600 + 520 * std::sin(a));
                Click(900 + 520 * std::cos(a), 600 + 520 * std::sin(a), 2);
            }
            session->Command("MnuLengthMode");
        }
    }
    // On a sheet of its own, the biggest outline a sheet holds (998 corners), of the first area item, added
    // to the accumulators and selected: a round room traced closely (a corner at its middle, then 997
    // corners 3 counts apart along a wavy arc of 350 degrees), or the worst a fill can meet, a comb (a
    // square wave of 996 corners over a base line: 500 edges across each row of pixels). No corner lies
    // near the first, which only the closing press comes back to.
    void BigFigure(bool comb) {
        session->OpenSheet(Page(Sheets));
        session->Command("MnuScale1_6");
        session->ChooseItem(items[0]);
        if (comb) {
            constexpr int teeth = (PointList::MaximumCount - 3) / 2;
            const double step = 1600.0 / teeth;
            Click(100, 100);
            for (int j = 0; j < teeth; ++j) {
                const double x = 110 + step * j;
                Click(x, j % 2 ? 900 : 300);
                Click(x, j % 2 ? 300 : 900);
            }
            Click(110 + step * (teeth - 1), 100);
            Click(100, 100);
        } else {
            constexpr int arc = PointList::MaximumCount - 2;
            Click(900, 600);
            for (int c = 0; c < arc; ++c) {
                const double a = (5 + 350.0 * c / (arc - 1)) * std::numbers::pi / 180;
                const double r = 500 + 20 * std::sin(15 * a);
                Click(900 + r * std::cos(a), 600 + r * std::sin(a));
            }
            Click(900, 600);
        }
        session->Command("MnuAdd");
        if (const Figure* f = session->Figures().Last()) session->SelectFigure(f->Letter);
    }

    FakeSerialPort port;
    ImageSurface surface;
    std::unique_ptr<Session> session;
    std::vector<int> items;
};

} // namespace takeoff_rig
