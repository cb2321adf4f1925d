/*
 * Writes the stored position into the transform on each update, overriding moves made in between.
 */
#include "game/body/VertexAllignment.h"

#include "engine/Transform.h"

void VertexAllignment::Update() { transform().SetPosition(vertexPosition); }
