#pragma once

#include <QString>
#include <QStringView>
#include <string_view>

// Decimal text of a floating-point value with a '.' point whatever the locale, and back: '.', ',' and the Arabic
// separator older files may hold are all read as the point.
QString FormatXMLFloat(double Value);
bool ParseXMLFloat(QStringView Text, double& Value);
bool ParseXMLFloat(std::string_view Utf8, double& Value);
