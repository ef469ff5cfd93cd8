#!/usr/bin/python3
"""Checks kelvaro-job.yaml against a JSON Schema of the Kubernetes objects it uses.

No registry or cluster is reachable here, so the schema (job-schema.json) is
written from the Kubernetes API reference for batch/v1 Job and v1 ConfigMap
(1.33, where per-index retry limits are stable), limited to the fields this
recipe may use and closed to any other, so that a misspelt field fails. The
rules the API server adds beyond the schema for these fields are checked
below. With --self-test, broken copies of the manifest must each be refused.
"""
import copy
import json
import pathlib
import sys

import jsonschema
import yaml

HERE = pathlib.Path(__file__).resolve().parent


def server_rules(objects):
    """The API server's own validation of the Job fields the schema cannot express."""
    problems = []
    config_maps = {o["metadata"]["name"]: o for o in objects if o["kind"] == "ConfigMap"}
    for job in (o for o in objects if o["kind"] == "Job"):
        spec = job["spec"]
        pod = spec["template"]["spec"]
        if "backoffLimitPerIndex" in spec:
            if spec.get("completionMode") != "Indexed":
                problems.append("backoffLimitPerIndex needs completionMode: Indexed")
            if pod.get("restartPolicy") != "Never":
                problems.append("backoffLimitPerIndex needs restartPolicy: Never")
        if "maxFailedIndexes" in spec:
            if "backoffLimitPerIndex" not in spec:
                problems.append("maxFailedIndexes needs backoffLimitPerIndex")
            if spec["maxFailedIndexes"] > spec.get("completions", 0):
                problems.append("maxFailedIndexes exceeds completions")
        for rule in spec.get("podFailurePolicy", {}).get("rules", []):
            if pod.get("restartPolicy") != "Never":
                problems.append("podFailurePolicy needs restartPolicy: Never")
            if ("onExitCodes" in rule) == ("onPodConditions" in rule):
                problems.append("a pod failure rule needs onExitCodes or onPodConditions, not both")
            if rule["action"] == "FailIndex" and "backoffLimitPerIndex" not in spec:
                problems.append("the FailIndex action needs backoffLimitPerIndex")
            codes = rule.get("onExitCodes", {})
            if codes.get("values", []) != sorted(codes.get("values", [])):
                problems.append("exit codes of a pod failure rule must be in ascending order")
            if codes.get("operator") == "In" and 0 in codes.get("values", []):
                problems.append("exit code 0 cannot be a failure (operator In)")
            names = [c["name"] for c in pod["containers"]]
            if "containerName" in codes and codes["containerName"] not in names:
                problems.append(f"pod failure rule names no container: {codes['containerName']}")
        if spec.get("completionMode") == "Indexed" and "completions" not in spec:
            problems.append("an Indexed Job needs completions")
        if pod.get("restartPolicy") not in ("Never", "OnFailure"):
            problems.append("a Job's pods restart Never or OnFailure")
        volumes = {v["name"]: v for v in pod.get("volumes", [])}
        if len(volumes) != len(pod.get("volumes", [])):
            problems.append("two volumes share a name")
        for container in pod["containers"]:
            for mount in container.get("volumeMounts", []):
                if mount["name"] not in volumes:
                    problems.append(f"volume mount {mount['name']} names no volume")
            requests = container.get("resources", {}).get("requests", {})
            if "cpu" not in requests:
                problems.append(f"container {container['name']} requests no CPU")
        for volume in volumes.values():
            if "configMap" in volume and volume["configMap"]["name"] not in config_maps:
                problems.append(f"volume {volume['name']} names a ConfigMap the manifest lacks")
    return problems


def check(objects):
    schema = json.loads((HERE / "job-schema.json").read_text())
    validator = jsonschema.Draft7Validator(schema)
    problems = [
        f"{o.get('kind', '?')}: {'/'.join(map(str, e.absolute_path))}: {e.message}"
        for o in objects
        for e in validator.iter_errors(o)
    ]
    return problems or server_rules(objects)


def broken_copies(objects):
    """Each a mistake the check must catch."""

    def job(objs):
        return next(o for o in objs if o["kind"] == "Job")

    def edit(change):
        objs = copy.deepcopy(objects)
        change(objs)
        return objs

    def pod(objs):
        return job(objs)["spec"]["template"]["spec"]

    return {
        "misspelt field": edit(lambda o: job(o)["spec"].update(backoffLimitPerIndx=2)),
        "restarts in place": edit(lambda o: pod(o).update(restartPolicy="OnFailure")),
        "not indexed": edit(lambda o: job(o)["spec"].update(completionMode="NonIndexed")),
        "no API version": edit(lambda o: job(o).pop("apiVersion")),
        "old API version": edit(lambda o: job(o).update(apiVersion="batch/v1beta1")),
        "CPU not a quantity": edit(lambda o: pod(o)["containers"][0]["resources"]["requests"].update(cpu="two")),
        "no CPU request": edit(lambda o: pod(o)["containers"][0]["resources"]["requests"].pop("cpu")),
        "mount of no volume": edit(lambda o: pod(o)["containers"][0]["volumeMounts"][0].update(name="photo")),
        "ConfigMap missing": edit(lambda o: o.remove(next(x for x in o if x["kind"] == "ConfigMap"))),
        "negative retries": edit(lambda o: job(o)["spec"].update(backoffLimitPerIndex=-1)),
        "more failures than indexes": edit(lambda o: job(o)["spec"].update(maxFailedIndexes=17)),
        "no image": edit(lambda o: pod(o)["containers"][0].pop("image")),
        "success as a failure": edit(
            lambda o: job(o)["spec"]["podFailurePolicy"]["rules"][0]["onExitCodes"].update(values=[0, 2, 4])),
        "unknown action": edit(lambda o: job(o)["spec"]["podFailurePolicy"]["rules"][0].update(action="Retry")),
        "rule of no container": edit(
            lambda o: job(o)["spec"]["podFailurePolicy"]["rules"][0]["onExitCodes"].update(containerName="cli")),
        "index failed without per-index limits": edit(lambda o: job(o)["spec"].pop("backoffLimitPerIndex")),
    }


def main():
    manifest = pathlib.Path(sys.argv[-1]) if len(sys.argv) > 1 and sys.argv[-1] != "--self-test" else HERE / "kelvaro-job.yaml"
    objects = [o for o in yaml.safe_load_all(manifest.read_text()) if o is not None]
    problems = check(objects)
    for p in problems:
        print(f"{manifest.name}: {p}", file=sys.stderr)
    if problems:
        return 1
    print(f"{manifest.name}: {len(objects)} objects match the schema and the server's rules")
    if "--self-test" in sys.argv:
        missed = [name for name, objs in broken_copies(objects).items() if not check(objs)]
        for name in missed:
            print(f"not caught: {name}", file=sys.stderr)
        if missed:
            return 1
        print(f"every one of {len(broken_copies(objects))} broken copies refused")
    return 0


if __name__ == "__main__":
    sys.exit(main())
