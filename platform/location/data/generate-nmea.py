#!/usr/bin/env python3
"""Writes the two simulated routes that the location layer replays when the desktop has no location service:
a walk of one lap and a run of two laps on a loop of our own around a park, one fix a second (GGA + RMC).
Each file ends where it starts, so a replay can loop without a jump.

    ./generate-nmea.py            # rewrites walk.nmea and run.nmea beside this script
"""
import math
import pathlib
import random

# The loop's centre and size (degrees); an oval with a wobble so the route is not a perfect shape.
CENTRE_LAT, CENTRE_LON = 52.5208, 13.4095
RADIUS_LAT, RADIUS_LON = 0.0024, 0.0040
EARTH_RADIUS = 6371000.0


def checksum(sentence):
    value = 0
    for ch in sentence:
        value ^= ord(ch)
    return f"{value:02X}"


def nmea_coordinate(value, lat):
    hemisphere = ("N" if value >= 0 else "S") if lat else ("E" if value >= 0 else "W")
    value = abs(value)
    degrees = int(value)
    minutes = (value - degrees) * 60
    width = 2 if lat else 3
    return f"{degrees:0{width}d}{minutes:07.4f}", hemisphere


def loop_point(angle):
    wobble = 1 + 0.06 * math.sin(3 * angle) + 0.03 * math.cos(5 * angle)
    return (CENTRE_LAT + RADIUS_LAT * wobble * math.sin(angle), CENTRE_LON + RADIUS_LON * wobble * math.cos(angle))


def distance(a, b):
    lat1, lon1, lat2, lon2 = map(math.radians, (*a, *b))
    h = math.sin((lat2 - lat1) / 2) ** 2 + math.cos(lat1) * math.cos(lat2) * math.sin((lon2 - lon1) / 2) ** 2
    return 2 * EARTH_RADIUS * math.asin(math.sqrt(h))


def bearing(a, b):
    lat1, lon1, lat2, lon2 = map(math.radians, (*a, *b))
    y = math.sin(lon2 - lon1) * math.cos(lat2)
    x = math.cos(lat1) * math.sin(lat2) - math.sin(lat1) * math.cos(lat2) * math.cos(lon2 - lon1)
    return (math.degrees(math.atan2(y, x)) + 360) % 360


def route(laps, speed, seed):
    rng = random.Random(seed)
    angle, altitude = 0.0, 38.0
    position = loop_point(angle)
    second = -1
    while angle < laps * 2 * math.pi:
        second += 1
        # Speed drifts a little around the pace; the angle step follows the distance covered.
        pace = max(0.3, speed * (1 + 0.12 * math.sin(second / 47.0) + rng.uniform(-0.05, 0.05)))
        step = 0.0
        target = position
        while step < pace:
            angle += 0.00005
            if angle >= laps * 2 * math.pi:
                break
            target = loop_point(angle)
            step = distance(position, target)
        course = bearing(position, target)
        position = target
        altitude += rng.uniform(-0.15, 0.15)
        jitter = (rng.gauss(0, 0.000012), rng.gauss(0, 0.000018))
        yield second, (position[0] + jitter[0], position[1] + jitter[1]), altitude, pace, course, rng.uniform(0.7, 1.3)


def write(path, laps, speed, seed):
    lines = []
    for second, (lat, lon), altitude, pace, course, hdop in route(laps, speed, seed):
        stamp = f"{8 + second // 3600:02d}{second // 60 % 60:02d}{second % 60:02d}.00"
        lat_text, ns = nmea_coordinate(lat, True)
        lon_text, ew = nmea_coordinate(lon, False)
        gga = f"GPGGA,{stamp},{lat_text},{ns},{lon_text},{ew},1,09,{hdop:.1f},{altitude:.1f},M,44.0,M,,"
        rmc = f"GPRMC,{stamp},A,{lat_text},{ns},{lon_text},{ew},{pace * 1.943844:.2f},{course:.1f},010624,,,A"
        lines += [f"${gga}*{checksum(gga)}", f"${rmc}*{checksum(rmc)}"]
    path.write_text("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    here = pathlib.Path(__file__).resolve().parent
    write(here / "walk.nmea", 1, 1.4, seed=7)
    write(here / "run.nmea", 2, 3.1, seed=11)
