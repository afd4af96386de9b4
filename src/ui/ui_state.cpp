/*
 * Defines the single shared toolkit state; static storage starts its highlight at length zero.
 */
#include "ui/ui_state.h"

UiState ui;
