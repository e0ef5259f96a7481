// Reads the block texts from a contents file: a "numbers N" line, then N
// records of a "number i" line and a text line. Problems are logged; the
// texts read before a problem are kept. At most MAX_CONTENTS_RECORDS
// records and MAX_CONTENTS_BYTES bytes are read; a record cut off by the
// byte limit is left out.
#pragma once

#include <string>
#include <vector>

// Far beyond any real file of texts, and reading this much takes a moment:
// what lies beyond is not read, and the log says so once.
const int MAX_CONTENTS_RECORDS = 10000;
const long MAX_CONTENTS_BYTES = 4L * 1024 * 1024;

std::vector<std::string> readContentsFile(const std::string& path);
