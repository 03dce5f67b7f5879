// The creative-coding kit: everything a sketch may call.
#pragma once

#include "kit/app.h"
#include "kit/draw.h"
#include "kit/graphics.h"
#include "kit/log.h"
#include "kit/math.h"
#include "kit/text.h"
#include "kit/window.h"
