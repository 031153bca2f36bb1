// Builds the programs' data files from their text sources in data/: the
// built-in catalogues (as C++), the screen library's message, error and
// help files and its driver overlay, the signalling-plan pair and the
// hardware code pair. Tests use the same code to make fixtures, broken ones
// included. One header per format; this one brings them all.
#pragma once
#include "catalogue.h"
#include "error_file.h"
#include "file_io.h"
#include "hardware_files.h"
#include "help_file.h"
#include "message_file.h"
#include "overlay_file.h"
#include "signal_files.h"
#include "source_text.h"
