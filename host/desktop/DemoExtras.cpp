#include "DemoExtras.h"

void addExtrasToDemo(engine::Node* root) {}
