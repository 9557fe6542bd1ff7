# make play ARGS="..."   set up, build and run the game
# make test              set up, build and run every test
# make package           build the Debian package (build/vorlix_VERSION_ARCH.deb)
# make golden            rewrite the golden pictures of every screen (look at each before committing)
# make web               build the browser version into build-web/site/
# make web-play          build it and serve it on 127.0.0.1
# make web-bench         measure the browser build (download, first frame, frame rate)
# make format            lay out the C++ as .clang-format says (format-check: fail on a difference)
# make tidy              clang-tidy with .clang-tidy over the game's sources
BUILD_DIR ?= build
WEB_DIR ?= build-web
WEB_PORT ?= 8080
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 60
N ?= 1000
FUZZ_TARGETS := nrbf gamejson script settings replay
WERROR := $(if $(filter true 1,$(CI)),ON,OFF)

.PHONY: format format-check tidy play test deps configure build bench asan fuzz crash-test package golden clean web web-play web-test \
  web-driver web-bench

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVORLIX_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the game: the tests and benchmarks wait for `make test` and `make bench`.
play: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target vorlix
	$(BUILD_DIR)/vorlix $(ARGS)

test: build
	@if [ "$(CI)" = true ] || [ "$(CI)" = 1 ]; then $(MAKE) --no-print-directory format-check; fi
	cd $(BUILD_DIR) && xvfb-run -a -s "-screen 0 1080x1920x24" ctest --output-on-failure -j $(JOBS)
	@if [ "$(CI)" = true ] || [ "$(CI)" = 1 ] || scripts/web-toolchain-present; then \
	  $(MAKE) --no-print-directory web-test; \
	else \
	  echo "make test: no browser toolchain (scripts/install-web-deps installs it): browser tests skipped"; \
	fi

# emcc's JavaScript steps need Debian's acorn, which a Node.js from elsewhere does not look for.
WEB_ENV := NODE_PATH=/usr/share/nodejs

web:
	@prefix=$$(scripts/install-web-deps --print-prefix) && \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_WERROR=$(WERROR) \
	    -DVORLIX_WEB_PREFIX="$$prefix" >/dev/null && \
	  $(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)

web-play: web
	node scripts/serve-web.mjs $(WEB_DIR)/site --port $(WEB_PORT)

# The browser tests: Debian's chromium driven by playwright-core, against the built site. One
# file at a time, every file even after a failure: Node 18 (Debian 12's) runs the files it is
# given side by side and has no --test-concurrency, and browsers side by side make timings flaky.
# WEB_TESTS=FILES runs some files, WEB_TEST_NAME=PATTERN the tests whose names match.
WEB_TESTS ?= $(notdir $(sort $(wildcard tests/web/*.test.mjs)))
WEB_TEST_NAME ?=
web-test: web build web-driver
	@cd tests/web && failed=""; for file in $(WEB_TESTS); do \
	  echo "== tests/web/$$file"; \
	  VORLIX_SITE=$(CURDIR)/$(WEB_DIR)/site VORLIX_DESKTOP=$(CURDIR)/$(BUILD_DIR)/vorlix \
	    node --test $(if $(WEB_TEST_NAME),--test-name-pattern='$(WEB_TEST_NAME)') $$file || failed="$$failed $$file"; \
	done; \
	if [ -n "$$failed" ]; then echo "make web-test: failed in$$failed"; exit 1; fi

# The browser driver the tests and bench/web use (tests/web/node_modules; it downloads no browser).
web-driver:
	@command -v npm >/dev/null || { echo "make web-driver: no npm (make web installs it)"; exit 1; }
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error

# The browser build's figures (bench/web/measure.mjs; ARGS="--only fps", say).
web-bench: web build web-driver
	node bench/web/measure.mjs $(ARGS)

package: build
	@cmake --build $(BUILD_DIR) --target package

# After a deliberate change of the looks: the golden test writes its pictures into
# tests/golden/images instead of comparing. Review every changed picture before committing.
golden: build
	cd $(BUILD_DIR) && VORLIX_UPDATE_GOLDEN=1 ./vorlix_tests_golden
	@git status --short tests/golden/images

# The Google Benchmark programs, then the game measuring its own frames in a window.
BENCH_TOWERS ?= 10 100 1000 10000
XVFB := xvfb-run -a -s "-screen 0 1080x1920x24"
bench: build
	@for b in $(BUILD_DIR)/bench_*; do echo "== $$b"; $(XVFB) $$b; done
	@echo "== $(BUILD_DIR)/vorlix --bench"
	@for n in $(BENCH_TOWERS); do $(XVFB) $(BUILD_DIR)/vorlix --bench tower:$$n 2>/dev/null; done
	@$(XVFB) $(BUILD_DIR)/vorlix --bench level 2>/dev/null

# Each fuzz target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600); new inputs and any crash go
# to $(BUILD_DIR)/fuzz/work/TARGET/.
fuzz: build
	@for t in $(FUZZ_TARGETS); do \
	  work=$(BUILD_DIR)/fuzz/work/$$t; mkdir -p $$work/corpus; \
	  echo "== fuzz_$$t, $(FUZZ_SECONDS) s"; \
	  $(BUILD_DIR)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=$$work/ $$work/corpus fuzz/corpus/$$t > $$work/log.txt 2>&1; status=$$?; \
	  grep -E "^(Done|stat::number_of_executed_units|stat::new_units_added)" $$work/log.txt; \
	  if [ $$status -ne 0 ]; then tail -40 $$work/log.txt; exit 1; fi; \
	done

# The crash test with N kills of the game inside its saves (the tests run a short one).
crash-test: build
	@if [ "$(CI)" = true ] || [ "$(CI)" = 1 ]; then $(MAKE) --no-print-directory format-check; fi
	cd $(BUILD_DIR) && VORLIX_CRASH_KILLS=$(N) ./vorlix_tests_crash

# Memory errors and undefined behaviour everywhere; leaks where no SDL device or GL driver is touched.
asan: deps
	cmake --preset asan >/dev/null && cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1080x1920x24" ctest --output-on-failure -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) -L leakcheck

# Every C++ file the project owns; the clang-format of the release the tree is laid out with.
CLANG_FORMAT ?= clang-format-14
CLANG_TIDY ?= clang-tidy-14
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.hpp' '*.h')

format: deps
	@$(CLANG_FORMAT) -i $(CXX_SOURCES)

format-check: deps
	@$(CLANG_FORMAT) --dry-run --Werror $(CXX_SOURCES) && echo "format-check: $(words $(CXX_SOURCES)) files laid out as .clang-format says"

# Reads the compile commands CMake exports; the game's own sources only (tests follow the same checks
# through their headers).
TIDY_SOURCES = $(shell git ls-files 'app/*.cpp' 'platform/*.cpp' 'core/*.cpp' 'gameplay/*.cpp' 'level/*.cpp' \
  'screens/*.cpp' 'ads/*.cpp' 'content/*.cpp' 'tools/*.cpp')
tidy: configure
	@run-clang-tidy-14 -quiet -p $(BUILD_DIR) -j $(JOBS) $(addprefix $(CURDIR)/,$(TIDY_SOURCES))

clean:
	rm -rf $(BUILD_DIR) build-asan $(WEB_DIR)
