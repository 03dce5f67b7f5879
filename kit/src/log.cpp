/*
 * Filters messages by one program-wide threshold and writes those that pass, with their level's
 * name, to the standard streams.
 */
#include "kit/log.h"

#include <iostream>

namespace {
ofLogLevel threshold = OF_LOG_WARNING;
}

void ofSetLogLevel(ofLogLevel level) { threshold = level; }
ofLogLevel ofGetLogLevel() { return threshold; }

const char* ofLogLevelName(ofLogLevel level) {
    switch (level) {
        case OF_LOG_VERBOSE: return "OF_VERBOSE";
        case OF_LOG_NOTICE: return "OF_LOG_NOTICE";
        case OF_LOG_WARNING: return "OF_LOG_WARNING";
        case OF_LOG_ERROR: return "OF_LOG_ERROR";
        case OF_LOG_FATAL_ERROR: return "OF_LOG_FATAL_ERROR";
        case OF_LOG_SILENT: return "OF_LOG_SILENT";
    }
    return "OF_LOG_UNKNOWN";
}

void ofLog(ofLogLevel level, const std::string& message) {
    // Compares enumerator values, so their order matters; a message at the threshold itself still
    // prints.
    if (level < threshold) return;
    // Warnings and lower go to standard output, anything higher to standard error.
    std::ostream& out = level > OF_LOG_WARNING ? std::cerr : std::cout;
    out << "OF" << ": " << ofLogLevelName(level) << ": " << message << '\n';
    out.flush();
}
