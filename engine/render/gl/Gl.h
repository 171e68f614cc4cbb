#pragma once
// The one place that includes the OpenGL loader.
#include <GL/glew.h>
