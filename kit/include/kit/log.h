// The kit's logger.
//
// Each message is written as "OF: <level name>: <message>\n", only at or above the
// threshold (initially OF_LOG_WARNING); errors and fatal errors go to standard
// error, everything else to standard output.
#pragma once

#include <string>

enum ofLogLevel {
    OF_LOG_VERBOSE,
    OF_LOG_NOTICE,
    OF_LOG_WARNING,
    OF_LOG_ERROR,
    OF_LOG_FATAL_ERROR,
    OF_LOG_SILENT
};

void ofSetLogLevel(ofLogLevel threshold);
ofLogLevel ofGetLogLevel();

void ofLog(ofLogLevel level, const std::string& message);

// "OF_VERBOSE", "OF_LOG_NOTICE", ... "OF_LOG_SILENT".
const char* ofLogLevelName(ofLogLevel level);
