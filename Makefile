# make play ARGS="..."   set up, build and run the game
# make test              set up, build and run every test
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
ARGS ?=
WERROR := $(if $(filter true 1,$(CI)),ON,OFF)

.PHONY: play test deps configure build bench asan clean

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

# The Google Benchmark programs, then the game measuring its own frames in a window.
BENCH_TOWERS ?= 10 100 1000 10000
XVFB := xvfb-run -a -s "-screen 0 1080x1920x24"
bench: build
	@for b in $(BUILD_DIR)/bench_*; do echo "== $$b"; $(XVFB) $$b; done
	@echo "== $(BUILD_DIR)/vorlix --bench"
	@for n in $(BENCH_TOWERS); do $(XVFB) $(BUILD_DIR)/vorlix --bench tower:$$n 2>/dev/null; done
	@$(XVFB) $(BUILD_DIR)/vorlix --bench level 2>/dev/null

# Memory errors and undefined behaviour everywhere; leaks where no SDL device or GL driver is touched.
asan: deps
	cmake --preset asan >/dev/null && cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1080x1920x24" ctest --output-on-failure -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) -L leakcheck

clean:
	rm -rf $(BUILD_DIR) build-asan
