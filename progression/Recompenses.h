#pragma once
// The kinds of reward a job (and other rewards) can pay.

namespace skarvel {

enum class Recompenses { Turbo = 0, Magnet = 1, Finder = 2, Life = 3, Coins = 4, CubeMagic = 5 };

}  // namespace skarvel
