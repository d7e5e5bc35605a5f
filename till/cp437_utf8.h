// Code page 437 bytes to UTF-8, for the files the till writes for people.
#pragma once

#include <cstddef>
#include <string>

std::string cp437_to_utf8(const char* text, size_t length);
