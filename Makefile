# Every target first installs what the machine is missing (scripts/install-deps.sh).
BUILD   ?= build
RELEASE ?= build-release
PACKAGE ?= build-package
FUZZ    ?= build-fuzz
# Seconds each fuzz target runs for.
FUZZ_SECONDS ?= 180
FUZZ_TARGETS ?= design_file image_file wheel_check cli
JOBS    ?= $(shell nproc)

.PHONY: all deps build run test bench package fuzz format clean

all: build

deps:
	@scripts/install-deps.sh build test

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/src/app/pulsedisc ]; then $(BUILD)/src/app/pulsedisc; \
	else $(BUILD)/src/cli/pulsedisc-cli --help; fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps.sh build bench
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DPULSEDISC_BUILD_TESTS=OFF -DPULSEDISC_BUILD_BENCH=ON
	cmake --build $(RELEASE) -j $(JOBS)
	@if [ -x bench/run-bench.sh ]; then bench/run-bench.sh $(RELEASE); fi

# The Debian package, from a Release build installed under /usr: $(PACKAGE)/pulsedisc_*.deb
package:
	@scripts/install-deps.sh build package
	cmake -S . -B $(PACKAGE) -DCMAKE_BUILD_TYPE=Release -DPULSEDISC_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(PACKAGE) -j $(JOBS)
	cd $(PACKAGE) && cpack -G DEB
	@ls -1 $(PACKAGE)/pulsedisc_*.deb

# The fuzz targets (tests/fuzz) with clang, libFuzzer and the sanitizers, each
# run for FUZZ_SECONDS; what they find is kept in $(FUZZ)/crashes.
fuzz:
	@scripts/install-deps.sh fuzz
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DPULSEDISC_FUZZ=ON -DPULSEDISC_BUILD_APP=OFF -DPULSEDISC_BUILD_TESTS=OFF
	cmake --build $(FUZZ) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	tests/fuzz/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(RELEASE) $(PACKAGE) $(FUZZ)
