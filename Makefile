# `make run` builds the optimised editor and starts it; `make test` builds with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, then
# builds every target optimised (tests, bench and mmetool included) and runs
# the tests again there, both with warnings as errors; `make install`
# installs the optimised build under PREFIX (below DESTDIR).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

# Why a test that did not run could not: the line it prints for that.
SKIP_REASONS = { grep -h "cannot run" Testing/Temporary/LastTest.log | sort -u || true; }

.PHONY: all build run test goldens install bench fuzz fuzz-compiled screenshots format clean

all: build

# The editor and mmetool alone: building them needs no GoogleTest.
build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMME_TESTS=OFF >/dev/null
	cmake --build build -j $(JOBS) --target mme mmetool

run: build
	./build/mme

test:
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMME_SANITIZE=ON -DMME_WERROR=ON >/dev/null
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS) && $(SKIP_REASONS)
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DMME_BENCH=ON -DMME_WERROR=ON >/dev/null
	cmake --build build-release -j $(JOBS)
	cd build-release && ctest --output-on-failure -j $(JOBS) && $(SKIP_REASONS)

# `make goldens` records the screens, bells and files of the scripted sessions in
# tests/golden/sessions afresh from the editor as it is; read the diff of
# tests/golden/sessions before committing it.
goldens:
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMME_SANITIZE=ON -DMME_WERROR=ON >/dev/null
	cmake --build build-test -j $(JOBS) --target golden_sessions_test
	cd build-test && MME_RECORD_GOLDENS=1 ctest -R GoldenSession -j $(JOBS) --output-on-failure

install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

bench:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMME_BENCH=ON >/dev/null
	cmake --build build -j $(JOBS) --target mme_bench
	./build/bench/mme_bench

# `make fuzz` feeds arbitrary bytes to the text file reader for FUZZ_SECONDS;
# `make fuzz-compiled` to the compiled file reader and the decompiler.
FUZZ_SECONDS ?= 60
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DMME_FUZZ=ON >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target text_file_fuzz
	mkdir -p build-fuzz/corpus
	./build-fuzz/fuzz/text_file_fuzz -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus fuzz/corpus/text_file

fuzz-compiled:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DMME_FUZZ=ON >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target compiled_reader_fuzz
	mkdir -p build-fuzz/corpus-compiled
	./build-fuzz/fuzz/compiled_reader_fuzz -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus-compiled fuzz/corpus/compiled_reader

# The README's pictures, from build/mme in tmux.
screenshots:
	tools/screenshots.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-test build-release build-fuzz build-console
