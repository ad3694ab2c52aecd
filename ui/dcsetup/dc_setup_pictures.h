#pragma once

// The small pictures of the set-up forms, drawn once.

#include <QPixmap>

enum TDCPicture {
    picKey,
    picCanKey,
    picChecked,
    picUnchecked,
    picNoCompare,
    picIncluded,
    picNotIncluded,
    picFilterOn,
    picFilterStrong,
    picPlain,
    picExpand,
    picConvert,
    picCheckAll
};

const QPixmap& DCPicture(TDCPicture Kind);
