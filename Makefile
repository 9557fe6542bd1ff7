# make play ARGS="..."   set up, build and run the game
# make test              set up, build and run every test
# make package           build the Debian package (build/vorlix_VERSION_ARCH.deb)
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
ARGS ?=
WERROR := $(if $(filter true 1,$(CI)),ON,OFF)

.PHONY: play test deps configure build bench asan package clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVORLIX_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	$(BUILD_DIR)/vorlix $(ARGS)

test: build
	cd $(BUILD_DIR) && xvfb-run -a -s "-screen 0 1080x1920x24" ctest --output-on-failure -j $(JOBS)

package: build
	@cmake --build $(BUILD_DIR) --target package

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# Memory errors and undefined behaviour everywhere; leaks where no SDL device or GL driver is touched.
asan: deps
	cmake --preset asan >/dev/null && cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1080x1920x24" ctest --output-on-failure -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) -L leakcheck

clean:
	rm -rf $(BUILD_DIR) build-asan
