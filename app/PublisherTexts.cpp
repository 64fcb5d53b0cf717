/*
 * Returns each publisher text as a fixed literal built on each call. Nothing is stored or shared
 * between the functions, and nothing here reads a file or opens an address.
 */
#include "app/PublisherTexts.h"

namespace PublisherTexts {

QString companyName() {
    return QStringLiteral("Valtmoor Associates");
}
QString publisherLine() {
    return QStringLiteral("Valtmoor Associates Software");
}
QString noticeLine() {
    return QStringLiteral("Copyright 2026 Corwin Tallowmere");
}
QString streetAddress() {
    return QStringLiteral("27 Quillon Lane");
}
QString cityLine() {
    return QStringLiteral("Irl, OR 97999");
}
QString telephone() {
    return QStringLiteral("(503) 555-0142");
}
// One sentence returned whole, with no line breaks in it.
QString distributionNotice() {
    return QStringLiteral(
        "This program may be copied and passed on freely, but never for a charge.");
}
QString catalogueAddress() {
    return QStringLiteral("https://catalogue.valtmoor.example/software.html");
}
QString homePageAddress() {
    return QStringLiteral("https://www.valtmoor.example/");
}

} // namespace PublisherTexts
