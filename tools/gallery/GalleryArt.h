#pragma once

#include <QByteArray>
#include <QString>

// Made-up artwork for the gallery: posters and backdrops painted on the spot, so the cards can
// be seen with real pictures without any file or network outside the machine.
namespace GalleryArt {

// A 2:3 poster, PNG-encoded. `variant` picks the palette and the shapes.
QByteArray poster(int variant, const QString &caption);

// A 16:9 backdrop, PNG-encoded.
QByteArray backdrop(int variant);

} // namespace GalleryArt
