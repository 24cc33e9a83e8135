#pragma once

#include <QImage>
#include <QRect>

#include <functional>

class QPrinter;

namespace tarnex::uitest {

// How black a print preview's page looks at one zoom: the page is the box of the paper's white,
// black the pixels of it whose every channel is below 80 (the pens; shaded fills stay lighter).
struct CPreviewInk {
    QImage Shot;
    QRect Page;
    int Black = 0;
    int Area() const { return Page.width() * Page.height(); }
};

// The pages `print` draws on `printer`, shown in a print preview of 900 x 1000 at `zoom`.
CPreviewInk PreviewInk(QPrinter& printer, const std::function<void(QPrinter&)>& print, double zoom);

} // namespace tarnex::uitest
