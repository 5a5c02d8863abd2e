#pragma once

#include "tools/mkinstall/DataFolders.h"
#include "tools/mkinstall/Prng.h"

// The files of the page, image, template and drawing folders that the folder migration treats each in
// its own way: pages the new version writes again, viewer and EGG files left out, images in prefixed
// and mixed-case folders, design templates with the placeholders it rewrites, drawing lists and
// drawing files outside the drawing folder.
class PageFolders {
public:
    PageFolders(DataFolders& folders, Prng rng);

    void write();

private:
    void writeHtml();
    void writeJpeg();
    void writeTemplates();
    void writeDrawings();
    QByteArray bytes(const QString& relative);

    DataFolders& folders_;
    Prng rng_;
};
