#pragma once

#include <QString>

// The publisher's texts that the screens show. The publisher is fictional; its web
// addresses lie under the reserved .example domain.
namespace PublisherTexts {

QString companyName();   // "Valtmoor Associates"
QString publisherLine(); // "Valtmoor Associates Software"
QString noticeLine();    // a year and the author's name
QString streetAddress();
QString cityLine(); // city, state and postal code
QString telephone();
QString distributionNotice();
QString catalogueAddress(); // the page that lists the publisher's other software
QString homePageAddress();

} // namespace PublisherTexts
