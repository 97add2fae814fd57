#pragma once
#include "platform/DrawnLines.h"
#include "platform/PageViewports.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <atomic>
#include <cstddef>
#include <string>

namespace kestrava {

// Limits of one page's reading, so that no file makes it hang.
struct ContentLimits {
    // Forms drawn within forms, at most.
    int MostFormDepth = 32;
    // Bytes of content read at most, counting a form each time it is drawn, and each drawing of a form
    // as FormDrawBytes more (what it costs besides its content, about as much as reading that many
    // bytes): a page whose forms draw each other many times over holds nothing a user can take off.
    // With them a page is read in a few seconds at most.
    std::size_t MostContentBytes = std::size_t{256} << 20;
    std::size_t FormDrawBytes = 512;
};

// The lines a page's content draws, on its sheet: `content` is the page's content (its streams one
// after the other), `resources` its resource dictionary (a null handle for none) through which the
// forms it draws (Do) are found. What cannot be read is left out with a note; a set `cancel` stops the
// reading where it is.
DrawnLines ReadContentLines(const std::string& content, QPDFObjectHandle resources, const PdfPageFrame& frame,
                            const std::atomic<bool>* cancel = nullptr, const ContentLimits& limits = {});

} // namespace kestrava
