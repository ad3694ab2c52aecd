#pragma once

// Encoding of a text file read in blocks; the stream stands behind the byte-order mark.
enum class TTextEncoding { teNone, teAnsi, teUtf8, teUtf16 };
