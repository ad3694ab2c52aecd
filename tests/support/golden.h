#pragma once

#include <QString>

// Compares Actual, byte for byte, with the golden file Name under tests/data/<Folder>; an empty answer means they
// match, otherwise the answer says where they part. With ZELVO_UPDATE_GOLDEN set the golden file is rewritten and
// the answer asks for a review of the diff, so an update never passes on its own; under CI=true updates are refused.
QString CompareWithGolden(const QString& Folder, const QString& Name, const QString& Actual);

// A test expectation on CompareWithGolden that prints where the texts part.
#define EXPECT_GOLDEN(Folder, Name, Actual)                                                                            \
    do {                                                                                                               \
        const QString GoldenAnswer_ = CompareWithGolden(Folder, Name, Actual);                                         \
        EXPECT_TRUE(GoldenAnswer_.isEmpty()) << GoldenAnswer_.toStdString();                                           \
    } while (0)
