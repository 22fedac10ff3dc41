#pragma once

// The markup a project's texts may bring into the exported page. The
// information texts are HTML by design (formatting, lists, tables, links,
// pictures), but a project can come from anyone: what reaches the page is
// only that markup, written anew by the exporter, so that no script, event
// handler or script address of a text ever runs in the page.

#include <QString>

namespace webtour {

// The text with every element, attribute and address outside the formatting
// markup taken out: allowed elements are written again with their allowed
// attributes (values quoted and escaped), comments and the contents of
// script and style elements are dropped, every other "<" becomes "&lt;" and
// so shows as text, unclosed elements are closed at the end and stray end
// tags dropped.
QString safeMarkup(const QString& html);

// Whether a link or picture address is safe to follow from the page: a
// relative address or one of http, https, mailto, tel or ftp.
bool isSafeAddress(const QString& address);

} // namespace webtour
