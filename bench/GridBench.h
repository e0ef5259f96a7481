#pragma once

void benchGrid();
