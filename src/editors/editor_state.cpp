#include "editors/editor_state.h"

EditorState editor;
