#pragma once
// The texts that every program of the suite shares, by number.

#include "framework/resources/TextTable.h"

ResTextTable SuiteTexts();
