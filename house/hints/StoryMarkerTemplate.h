#pragma once
#include "engine/core/Resources.h"

/// The marker the hint manager places where a story can start: the story box with its lock, a
/// tap area and the point the opening's star flies to. The tutorial's marker also points after a
/// wait.
engine::Template MakeStoryMarkerTemplate(bool tutorial);

/// A marker at the view's edge pointing (left, mirrored on the right) at a hint out of view; a
/// tap scrolls the camera to the hint.
engine::Template MakeEdgeMarkerTemplate(const char* art);
/// The arrow over an offered box (an ItemHint).
engine::Template MakeItemHintTemplate();
