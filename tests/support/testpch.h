// Headers nearly every test includes, compiled once per test binary.
#include <gtest/gtest.h>
#include <cstring>
#include <cstdlib>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>
#include <algorithm>
#include <functional>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
