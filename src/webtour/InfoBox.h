#pragma once

// The information box the viewer lays over the panorama.

#include <QJsonObject>
#include <QString>

namespace webtour {

// Fills `box` with the box of the toolbar design (0..7) showing `text`
// (HTML, inserted unchanged) under the id `id`.
void buildInfoBox(QJsonObject& box, int design, const QString& text, const QString& id);

} // namespace webtour
